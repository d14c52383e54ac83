// Compiled with -fexec-charset=CP1251: the literals below are stored as
// Windows-1251 bytes while this file stays readable UTF-8.
#include "documents/Catalogue.h"

const char kWorkingFolder[] = "c:\\Kavertin";

const std::array<CatalogueEntry, kCatalogueSize> kCatalogue = {{
    {1, "Button1", "НСФО 2013 года", "DOC1", "c:\\Kavertin\\НСФО 2013 года.doc"},
    {2, "Button2", "Переоц ОС самостоятельно", "DOC2",
     "c:\\Kavertin\\Переоц ОС самостоятельно.doc"},
    {3, "Button3", "Письмо МФ РК об Р-1", "DOC3", "c:\\Kavertin\\Письмо МФ РК об Р-1.doc"},
    {4, "Button4", "Положение о счетной комиссии", "DOC4",
     "c:\\Kavertin\\Положение о счетной комиссии.doc"},
    {5, "Button5", "Приложение 2", "DOC5", "c:\\Kavertin\\Приложение 2.doc"},
    {6, "Button6", "Приложение 3", "DOC6", "c:\\Kavertin\\Приложение 3.doc"},
    {7, "Button7", "Текст УП", "DOC7", "c:\\Kavertin\\Текст УП.doc"},
    {8, "Button8", "Типовой план счетов", "DOC8", "c:\\Kavertin\\Типовой план счетов.doc"},
}};

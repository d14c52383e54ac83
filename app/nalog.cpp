#include "app/nalog.h"

#include "documents/OpenDocument.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    ReadDescription();
    PrepareWorkingFolder();
}

void TForm1::BindField(const std::string& name, TComponent* component) {
    BindIf(name, component, "PageControl1", PageControl1);
    BindIf(name, component, "TabSheet1", TabSheet1);
    BindIf(name, component, "Image1", Image1);
    BindIf(name, component, "Button1", Button1);
    BindIf(name, component, "Button2", Button2);
    BindIf(name, component, "Button3", Button3);
    BindIf(name, component, "Button4", Button4);
    BindIf(name, component, "Button5", Button5);
    BindIf(name, component, "Button6", Button6);
    BindIf(name, component, "Button7", Button7);
    BindIf(name, component, "Button8", Button8);
}

TNotifyEvent TForm1::FindMethod(const std::string& name) {
    static const PublishedMethod<TForm1> kMethods[] = {
        {"Button1Click", &TForm1::Button1Click}, {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click}, {"Button4Click", &TForm1::Button4Click},
        {"Button5Click", &TForm1::Button5Click}, {"Button6Click", &TForm1::Button6Click},
        {"Button7Click", &TForm1::Button7Click}, {"Button8Click", &TForm1::Button8Click},
    };
    return FindPublished(this, kMethods, name);
}

void TForm1::Button1Click(TObject*) { OpenDocument(kCatalogue[0], Handle()); }
void TForm1::Button2Click(TObject*) { OpenDocument(kCatalogue[1], Handle()); }
void TForm1::Button3Click(TObject*) { OpenDocument(kCatalogue[2], Handle()); }
void TForm1::Button4Click(TObject*) { OpenDocument(kCatalogue[3], Handle()); }
void TForm1::Button5Click(TObject*) { OpenDocument(kCatalogue[4], Handle()); }
void TForm1::Button6Click(TObject*) { OpenDocument(kCatalogue[5], Handle()); }
void TForm1::Button7Click(TObject*) { OpenDocument(kCatalogue[6], Handle()); }
void TForm1::Button8Click(TObject*) { OpenDocument(kCatalogue[7], Handle()); }

#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/PageControl.h"

// The main window: the handbook's cover and one button per document. Its
// controls come from the stored description "TFORM1".
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    std::string ClassName() const override { return "TForm1"; }
    void BindField(const std::string& name, TComponent* component) override;
    TNotifyEvent FindMethod(const std::string& name) override;

    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button3Click(TObject* sender);
    void Button4Click(TObject* sender);
    void Button5Click(TObject* sender);
    void Button6Click(TObject* sender);
    void Button7Click(TObject* sender);
    void Button8Click(TObject* sender);

    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button5 = nullptr;
    TButton* Button6 = nullptr;
    TButton* Button7 = nullptr;
    TButton* Button8 = nullptr;
};

extern TForm1* Form1;

object Form1: TForm1
  Left = 227
  object Button1: TButton
    Caption = 'never closed
  end
end

object Ebenenliste: TForm
  Left = 260
  Top = 140
  Caption = 'Ebenen der Zeichnung'
  ClientWidth = 300
  ClientHeight = 260
  OnCreate = EbenenlisteCreate
  object ListEbenen: TListBox
    Left = 8
    Top = 8
    Width = 180
    Height = 244
    OnDblClick = ButtonAusblendenClick
  end
  object ButtonAusblenden: TButton
    Left = 196
    Top = 8
    Width = 96
    Height = 28
    Caption = 'Ausblenden'
    OnClick = ButtonAusblendenClick
  end
  object ButtonEinblenden: TButton
    Left = 196
    Top = 44
    Width = 96
    Height = 28
    Caption = 'Einblenden'
    OnClick = ButtonEinblendenClick
  end
  object LabelStand: TLabel
    Left = 196
    Top = 88
    Width = 96
    Caption = ''
    WordWrap = True
  end
  object ButtonSchliessen: TButton
    Left = 196
    Top = 224
    Width = 96
    Height = 28
    Caption = 'Schließen'
    Cancel = True
    OnClick = ButtonSchliessenClick
  end
end

object Schriftfeld: TForm
  Left = 240
  Top = 160
  BorderStyle = bsDialog
  Caption = 'Schriftfeld'
  ClientWidth = 344
  ClientHeight = 200
  OnCreate = SchriftfeldCreate
  object LabelTitel: TLabel
    Left = 12
    Top = 16
    Caption = 'Titel der Zeichnung:'
  end
  object EditTitel: TEdit
    Left = 144
    Top = 12
    Width = 188
    Text = 'Zeichnung'
  end
  object LabelMassstab: TLabel
    Left = 12
    Top = 50
    Caption = 'Maßstab 1:'
  end
  object EditMassstab: TEdit
    Left = 144
    Top = 46
    Width = 80
    Text = '100'
  end
  object LabelBearbeiter: TLabel
    Left = 12
    Top = 84
    Caption = 'Bearbeiter:'
  end
  object EditBearbeiter: TEdit
    Left = 144
    Top = 80
    Width = 188
  end
  object LabelDatum: TLabel
    Left = 12
    Top = 118
    Caption = 'Datum:'
  end
  object EditDatum: TEdit
    Left = 144
    Top = 114
    Width = 120
  end
  object ButtonOK: TButton
    Left = 164
    Top = 160
    Width = 80
    Height = 28
    Caption = 'OK'
    Default = True
    OnClick = ButtonOKClick
  end
  object ButtonAbbrechen: TButton
    Left = 252
    Top = 160
    Width = 80
    Height = 28
    Caption = 'Abbrechen'
    Cancel = True
    OnClick = ButtonAbbrechenClick
  end
end

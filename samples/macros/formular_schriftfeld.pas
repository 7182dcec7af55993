{ Handler des Formulars "Schriftfeld" (formular_schriftfeld.frm). }

procedure TSchriftfeld.SchriftfeldCreate(Sender: TObject);
begin
  EditDatum.Text := DateToStr(Date);
end;

procedure TSchriftfeld.ButtonOKClick(Sender: TObject);
var
  massstab: Real;
  links, oben, rechts, unten, breite, hoehe, zeile: Real;
  ebene, f: Integer;
begin
  massstab := StrToFloat(EditMassstab.Text);
  if massstab <= 0 then
    ShowMessage('Der Maßstab muss größer als 0 sein.')
  else
  begin
    breite := 120;
    hoehe := 32;
    zeile := hoehe / 4;
    ebene := GetLayerNbr('Schriftfeld');
    if ebene < 0 then ebene := NewLayer('Schriftfeld');
    rechts := WorkWidth - 10;
    unten := WorkHeight - 10;
    links := rechts - breite;
    oben := unten - hoehe;
    f := Rectangle(ebene, links, oben, rechts, unten, 2, psSolid, clBlack, bsClear, clWhite, False);
    Line(ebene, links, oben + zeile, rechts, oben + zeile, 1, psSolid, clBlack, rsNone, False);
    Line(ebene, links, oben + 2 * zeile, rechts, oben + 2 * zeile, 1, psSolid, clBlack, rsNone, False);
    Line(ebene, links, oben + 3 * zeile, rechts, oben + 3 * zeile, 1, psSolid, clBlack, rsNone, False);
    TextOut(ebene, links + 2, oben + 1.5, 0, zeile * 0.6, 0, EditTitel.Text, 'Arial', 0, clBlack, False);
    TextOut(ebene, links + 2, oben + zeile + 1.5, 0, zeile * 0.5, 0,
            'Maßstab 1:' + FloatToStr(massstab), 'Arial', 0, clBlack, False);
    TextOut(ebene, links + 2, oben + 2 * zeile + 1.5, 0, zeile * 0.5, 0,
            'Bearbeiter: ' + EditBearbeiter.Text, 'Arial', 0, clBlack, False);
    TextOut(ebene, links + 2, oben + 3 * zeile + 1.5, 0, zeile * 0.5, 0,
            'Datum: ' + EditDatum.Text, 'Arial', 0, clBlack, False);
    Print('Schriftfeld "' + EditTitel.Text + '" gezeichnet');
    Self.Close;
  end;
end;

procedure TSchriftfeld.ButtonAbbrechenClick(Sender: TObject);
begin
  Self.Close;
end;

begin
end.

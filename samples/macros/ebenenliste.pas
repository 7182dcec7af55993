{ Handler der Ebenenliste (ebenenliste.frm). }

procedure Fuellen;
var
  eintraege: TStrings;
  i, gewaehlt: Integer;
  name: string;
begin
  gewaehlt := ListEbenen.ItemIndex;
  eintraege := ListEbenen.Items;
  eintraege.Clear;
  for i := 0 to LayerCount - 1 do
  begin
    name := GetLayerName(i);
    if not GetLayerVisible(i) then name := name + ' (ausgeblendet)';
    eintraege.Add(name);
  end;
  if gewaehlt < eintraege.Count then ListEbenen.ItemIndex := gewaehlt;
  LabelStand.Caption := IntToStr(LayerCount) + ' Ebenen';
end;

procedure TEbenenliste.EbenenlisteCreate(Sender: TObject);
begin
  Fuellen;
end;

procedure TEbenenliste.ButtonAusblendenClick(Sender: TObject);
begin
  if ListEbenen.ItemIndex < 0 then
    ShowMessage('Bitte eine Ebene wählen.')
  else
  begin
    HideLayer(ListEbenen.ItemIndex);
    Print('Ebene ' + GetLayerName(ListEbenen.ItemIndex) + ' ausgeblendet');
    Fuellen;
  end;
end;

procedure TEbenenliste.ButtonEinblendenClick(Sender: TObject);
begin
  if ListEbenen.ItemIndex >= 0 then
  begin
    ShowLayer(ListEbenen.ItemIndex);
    Print('Ebene ' + GetLayerName(ListEbenen.ItemIndex) + ' eingeblendet');
    Fuellen;
  end;
end;

procedure TEbenenliste.ButtonSchliessenClick(Sender: TObject);
begin
  Self.Close;
end;

begin
end.

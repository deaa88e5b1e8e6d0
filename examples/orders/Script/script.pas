// The Orders example's script: a greeting when the program starts, a check before an order is
// saved, the total with VAT worked out while the user types, a phone field that takes only
// what a phone number holds, and a handler the script assigns itself when it starts.

const
  VatRate = 0.2;

// frmMain.dbOnShow: the main window greets the user when the program starts.
procedure MainShow(Sender, Action: String);
begin
  if Action = 'Start' then
    frmMain.lblSubtitle.Caption := 'Welcome! Search your orders, or double-click one to open it';
end;

// frmOrder.btnSave.dbOnClick: an order without a total is not saved.
procedure CheckOrder(Sender: String; var Cancel: Boolean);
begin
  if frmOrder.edTotal.Value <= 0 then
  begin
    ShowMessage('Enter the total of the order before saving it.');
    Cancel := True;
  end;
end;

// frmOrder.edTotal.dbOnChange: the total with VAT, shown under the total.
procedure TotalChange(Sender: String);
begin
  frmOrder.lblWithVat.Caption := 'With VAT: ' + FormatFloat('0.00', frmOrder.edTotal.Value * (1 + VatRate));
end;

// frmCustomer.edPhone.dbOnKeyPress: digits, "+", "-", spaces and brackets only.
procedure PhoneKeyPress(Sender: String; var Key: Char);
begin
  if (Key >= ' ') and not (Key in ['0'..'9', '+', '-', ' ', '(', ')']) then
    Key := #0;
end;

// Assigned below: a customer's name starts with a capital letter once the user leaves it.
procedure NameExit(Sender: TObject);
var
  Name: String;
begin
  Name := TdbEdit(Sender).Text;
  if Name <> '' then
    TdbEdit(Sender).Text := UpperCase(Copy(Name, 1, 1)) + Copy(Name, 2, MaxInt);
end;

begin
  frmCustomer.edName.OnExit := NameExit;
end.

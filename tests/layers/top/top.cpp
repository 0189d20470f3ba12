// The top layer of the fixture: nothing below calls it.
int HighTotal();

int TopTotal() { return HighTotal(); }

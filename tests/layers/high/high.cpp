// The higher layer of the fixture: a call down is what a layer may do.
int LowCount();

int HighCount() { return 1; }
int HighTotal() { return LowCount() + HighCount(); }

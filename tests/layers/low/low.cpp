// The lower layer of the fixture. It calls up into the higher one, which
// the include check cannot see: it declares the function itself.
int HighCount();

int LowCount() { return HighCount() + 1; }

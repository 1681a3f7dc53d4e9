// Quorvix: the analyzer edition.
int main() { return 0; }

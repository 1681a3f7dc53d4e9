// Kelb: the test-system edition.
int main() { return 0; }

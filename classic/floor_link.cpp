// The program of a floor's link check: it does nothing, but its build links
// the floor's library whole, so that any call from it to a higher floor is
// an undefined reference.
int main() { return 0; }

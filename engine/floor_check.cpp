// Links one floor whole, with nothing above it: the build fails when the
// floor calls into a floor above. It is never run.
int main() { return 0; }

// The executable is completed with the application shell.
int main() { return 0; }

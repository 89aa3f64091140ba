// Built with every object of the game library linked in (whole archive), so a
// release build fails when any part of the library refers to something no part
// defines, such as a member template declared in a header and only ever
// defined, never instantiated, in a source file. It does nothing when run.
int main() {
    return 0;
}

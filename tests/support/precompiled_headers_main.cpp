// Builds the precompiled header that the tests reuse; never run.
int main() {
    return 0;
}

// The program's entry point. The window runtime and the main program are still to come, so for now
// it only says what it is.
#include <cstdio>

int main()
{
    std::puts("password: a desktop password keeper (the window runtime is not built yet)");
    return 0;
}

#include "shell/CBriselApp.h"

int main() {
    const bool started = theApp.InitInstance();
    const int code = theApp.ExitInstance();
    return started ? code : 1;
}

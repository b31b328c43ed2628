// Kestrel Engine entry point.
#include "boot/Startup.h"

int main(int argc, char** argv)
{
    return KestrelMain(argc, argv);
}

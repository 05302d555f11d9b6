// The configurator's entry: one instance per user, the main window, the background program.
#include "app/uStartup.h"

int main(int argc, char** argv)
{
    return RunConfigurator(argc, argv);
}

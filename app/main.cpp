/*
 * Entry point: hands the command line to quorix::RunEngine and returns its exit code.
 */
#include "startup/Application.h"

int main(int argc, char **argv)
{
    return quorix::RunEngine(argc, argv);
}

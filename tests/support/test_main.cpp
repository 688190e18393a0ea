// The main of every test program: GoogleTest's, with every test isolated (support/test_isolation.h)
// and the reasons of failures shown while standard output is captured (support/stdout_capture.h).
#include <gtest/gtest.h>

#include "support/stdout_capture.h"
#include "support/test_isolation.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    install_test_isolation();
    show_failures_during_captures();
    return RUN_ALL_TESTS();
}

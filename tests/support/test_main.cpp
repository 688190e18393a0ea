// The main of every test program: GoogleTest's, with every test isolated (support/test_isolation.h).
#include <gtest/gtest.h>

#include "support/test_isolation.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    install_test_isolation();
    return RUN_ALL_TESTS();
}

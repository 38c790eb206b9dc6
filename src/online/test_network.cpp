#include "online/test_network.h"

void makeTestNetwork(TestNetwork&, int, const LinkConditions&, std::uint32_t) {}
platform::NetLink testLinkOf(TestNetwork&, int) { return platform::NetLink{}; }
void dropTestMachine(TestNetwork&, int) {}

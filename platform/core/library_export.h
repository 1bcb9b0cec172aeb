#pragma once
// The control library shows a host only what its public header declares;
// every other symbol of every layer stays inside it. This marks the classes
// and functions of the public header.
#define QUILLET_EXPORT __attribute__((visibility("default")))

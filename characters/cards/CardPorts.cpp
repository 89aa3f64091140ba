/*
 * Keeps one set of ports for the whole program, empty until Install overwrites it.
 */
#include "characters/cards/CardPorts.h"

#include "data/DataManager.h"

namespace {
CardPorts g_ports;
}

const CardPorts& CardPorts::Get() {
    return g_ports;
}

void CardPorts::Install(const CardPorts& ports) {
    g_ports = ports;
}

const DataManager* CardPorts::data() {
    return DataManager::instance();
}

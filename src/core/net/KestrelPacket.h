// One network packet: total length, type and a fixed payload, passed by value.
#pragma once
#include <cstdint>

constexpr int cxPacketPayloadLen = 258;

struct KestrelPacket
{
    int32_t mTotalLength = 0; // payload length + 6
    uint16_t mType = 0;
    uint8_t mPayload[cxPacketPayloadLen] = {};
};
static_assert(sizeof(KestrelPacket) == 264, "a packet is 264 bytes");

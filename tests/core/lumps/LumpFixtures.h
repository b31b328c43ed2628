// Hand-made lump archives for the archive tests: every byte is spelled out here,
// independently of the engine's writer, so that the tests pin the file format.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumpfix {

// Little-endian byte builder.
class Bytes
{
public:
    Bytes& U8(uint8_t pValue) { mData.push_back(static_cast<char>(pValue)); return *this; }
    Bytes& U16(uint16_t pValue) { return U8(pValue & 0xFF).U8(pValue >> 8); }
    Bytes& U32(uint32_t pValue) { return U16(pValue & 0xFFFF).U16(pValue >> 16); }
    Bytes& I32(int32_t pValue) { return U32(static_cast<uint32_t>(pValue)); }
    Bytes& U64(uint64_t pValue) { return U32(pValue & 0xFFFFFFFFu).U32(pValue >> 32); }
    Bytes& Text(const std::string& pText) { mData += pText; return *this; }
    // A 10-byte type tag: the text, padded with zero bytes.
    Bytes& Tag(const std::string& pTag) { return Text(pTag).Text(std::string(10 - pTag.size(), '\0')); }
    const std::string& Str() const { return mData; }
    size_t Size() const { return mData.size(); }

private:
    std::string mData;
};

// An archive from (name, body) pairs given in directory order.
inline std::string Archive(const std::vector<std::pair<std::string, std::string>>& pLumps)
{
    Bytes tOut;
    tOut.Text("BirchLumpFile100").U32(static_cast<uint32_t>(pLumps.size()));
    uint64_t tOffset = 20;
    for (const auto& tLump : pLumps) tOffset += 1 + tLump.first.size() + 8;
    for (const auto& tLump : pLumps) {
        tOut.U8(static_cast<uint8_t>(tLump.first.size())).Text(tLump.first).U64(tOffset);
        tOffset += tLump.second.size();
    }
    for (const auto& tLump : pLumps) tOut.Text(tLump.second);
    return tOut.Str();
}

// The two-lump archive of the writer: "A" (12 bytes) and "B" (15 bytes), 67 bytes in all.
inline std::string TwoLumpArchive()
{
    return Archive({{"A", Bytes().Tag("AAAA").Text("aa").Str()}, {"B", Bytes().Tag("BBBB").Text("bbbbb").Str()}});
}

// An IMAGE lump: 2 x 1 raw pixels (bottom row first), true size 4 x 3, offsets 1, 2, one hitbox.
inline std::string ImageBody()
{
    return Bytes()
        .Tag("IMAGE")
        .U8(1)
        .I32(4).I32(3).I32(1).I32(2).I32(2).I32(1)
        .U32(8).Text(std::string("\x11\x22\x33\x44\x55\x66\x77\x88", 8))
        .U8(1).U16(static_cast<uint16_t>(-3)).U16(4).U16(5).U16(6)
        .Str();
}

// A PALETTE lump: two source colours and the palettes "Night" and "Dawn".
inline std::string PaletteBody()
{
    return Bytes()
        .Tag("PALETTE")
        .U32(2).U8(255).U8(0).U8(0).U8(0).U8(0).U8(255)
        .U32(2)
        .U8(5).Text("Night").U8(10).U8(20).U8(30).U8(40).U8(50).U8(60)
        .U8(4).Text("Dawn").U8(250).U8(200).U8(150).U8(100).U8(50).U8(0)
        .Str();
}

// A script lump: the tag is read past, then the source length and the source.
inline std::string ScriptBody(const std::string& pSource)
{
    return Bytes().Tag("SCRIPT").U32(static_cast<uint32_t>(pSource.size())).Text(pSource).Str();
}

inline std::string MapInfoBody(uint8_t pType)
{
    return Bytes().Tag("MAPINFO").U8(pType).Str();
}

} // namespace lumpfix

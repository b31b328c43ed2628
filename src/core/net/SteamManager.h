// The store-platform manager. This build has no store platform, so it does nothing;
// start-up creates it last and shut-down deletes it.
#pragma once

class SteamManager
{
public:
    SteamManager() = default;
    ~SteamManager() = default;
};

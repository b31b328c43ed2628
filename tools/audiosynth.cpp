// audiosynth writes the sample data's menu and combat music, the cave's two music stems,
// interface and combat sounds, synthesised from plain tones so that no recording has to be
// kept in the repository:
//   audiosynth <Data folder>
// writes Audio/Music/*.ogg and Audio/Sounds/*.wav below it.
#include <cmath>
#include <cstdio>
#include <sndfile.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int cxRate = 44100;
constexpr double cxPi = 3.14159265358979323846;

double NoteHz(int pMidi)
{
    return 440.0 * std::pow(2.0, (pMidi - 69) / 12.0);
}

// Adds a soft tone (sine with a little of its octave) with attack and decay.
void AddNote(std::vector<float>& rStereo, double pStart, double pLength, int pMidi, float pLevel, float pPan)
{
    const double tHz = NoteHz(pMidi);
    const int tFirst = static_cast<int>(std::lround(pStart * cxRate));
    const int tCount = static_cast<int>(pLength * cxRate);
    const int tFrames = static_cast<int>(rStereo.size() / 2);
    for (int i = tFirst < 0 ? -tFirst : 0; i < tCount && tFirst + i < tFrames; i++) {
        const double tTime = static_cast<double>(i) / cxRate;
        const double tAttack = std::fmin(1.0, tTime / 0.01);
        const double tDecay = std::exp(-3.0 * tTime / pLength);
        const double tRelease = std::fmin(1.0, (pLength - tTime) / 0.02);
        const double tWave = std::sin(2.0 * cxPi * tHz * tTime) + 0.25 * std::sin(4.0 * cxPi * tHz * tTime);
        const float tValue = static_cast<float>(pLevel * tAttack * tDecay * tRelease * tWave);
        rStereo[static_cast<size_t>(tFirst + i) * 2] += tValue * (1.0f - pPan);
        rStereo[static_cast<size_t>(tFirst + i) * 2 + 1] += tValue * pPan;
    }
}

bool Write(const std::string& pPath, int pFormat, std::vector<float> pStereo)
{
    // Where voices pile up, the whole piece is turned down so that no peak clips.
    float tPeak = 0.0f;
    for (float tValue : pStereo) tPeak = std::fmax(tPeak, std::fabs(tValue));
    if (tPeak > 0.9f) {
        for (float& rValue : pStereo) rValue *= 0.9f / tPeak;
    }
    SF_INFO tInfo = {};
    tInfo.samplerate = cxRate;
    tInfo.channels = 2;
    tInfo.format = pFormat;
    SNDFILE* tFile = sf_open(pPath.c_str(), SFM_WRITE, &tInfo);
    if (!tFile) {
        fprintf(stderr, "audiosynth: cannot write %s: %s\n", pPath.c_str(), sf_strerror(nullptr));
        return false;
    }
    // In blocks: the Vorbis encoder does not take a long tune in one call.
    const sf_count_t tFrames = static_cast<sf_count_t>(pStereo.size() / 2);
    const sf_count_t cxBlock = 4096;
    bool tDone = true;
    for (sf_count_t tAt = 0; tAt < tFrames && tDone; tAt += cxBlock) {
        const sf_count_t tCount = tFrames - tAt < cxBlock ? tFrames - tAt : cxBlock;
        tDone = sf_writef_float(tFile, pStereo.data() + tAt * 2, tCount) == tCount;
    }
    return sf_close(tFile) == 0 && tDone;
}

// Eight seconds of a four-chord arpeggio over a bass line at 120 beats a minute,
// written as if it had always been looping (the passes before and after lend their
// tails and opening), so that a loop from 0 s to 8 s jumps back without a seam.
std::vector<float> MenuMusic()
{
    const double tBeat = 0.5;
    const double tLoop = 8.0;
    std::vector<float> tStereo(static_cast<size_t>((tLoop + 0.5) * cxRate) * 2, 0.0f);
    const int tChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int tPass = -1; tPass < 2; tPass++) {
        const double tOffset = tPass * tLoop;
        for (int tBar = 0; tBar < 4; tBar++) {
            const double tBarStart = tOffset + tBar * 4 * tBeat;
            if (tBarStart >= tLoop + 0.5) break;
            AddNote(tStereo, tBarStart, 4 * tBeat, tChords[tBar][0] - 24, 0.4f, 0.5f);
            for (int tStep = 0; tStep < 8; tStep++) {
                const int tNote = tChords[tBar][tStep % 3] + (tStep >= 4 ? 12 : 0);
                AddNote(tStereo, tBarStart + tStep * tBeat / 2, tBeat * 0.9, tNote, 0.22f, tStep % 2 ? 0.3f : 0.7f);
            }
        }
    }
    return tStereo;
}

// A tone that starts hard and dies fast: the drums under the battle music.
void AddThump(std::vector<float>& rStereo, double pStart, int pMidi, float pLevel)
{
    AddNote(rStereo, pStart, 0.12, pMidi, pLevel, 0.5f);
}

// The battle music: an eight-bar phrase in A minor at 150 beats a minute (12.8 s),
// repeated eight times. The combat screen starts it at 93.816 s, inside the last
// phrase, and it loops over that phrase (89.6 s to 102.4 s). Every note ends inside
// its phrase, so the jump back has no seam.
std::vector<float> BattleMusic()
{
    const double tBeat = 0.4;
    const double tPhrase = 32 * tBeat;
    const int tPhrases = 8;
    std::vector<float> tStereo(static_cast<size_t>((tPhrases * tPhrase + 0.5) * cxRate) * 2, 0.0f);
    const int tChords[8][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59},
                               {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}};
    const int tMelody[8][4] = {{69, 72, 76, 74}, {72, 69, 65, 67}, {67, 71, 74, 72}, {71, 67, 64, 67},
                               {69, 72, 76, 79}, {77, 76, 72, 69}, {71, 74, 79, 77}, {76, 74, 71, 68}};
    for (int tPass = 0; tPass < tPhrases; tPass++) {
        for (int tBar = 0; tBar < 8; tBar++) {
            const double tBarStart = tPass * tPhrase + tBar * 4 * tBeat;
            const int* rChord = tChords[tBar];
            for (int tStep = 0; tStep < 8; tStep++) {
                const double tAt = tBarStart + tStep * tBeat / 2;
                AddNote(tStereo, tAt, tBeat / 2 * 0.9, rChord[0] - 24 + (tStep % 2 ? 12 : 0), 0.32f, 0.5f);
                if (tStep % 2 == 0) AddThump(tStereo, tAt, 31, tStep % 4 ? 0.25f : 0.45f);
            }
            for (int tStep = 0; tStep < 16; tStep++) {
                const int tNote = rChord[tStep % 3] + 12;
                AddNote(tStereo, tBarStart + tStep * tBeat / 4, tBeat / 4 * 0.8, tNote, 0.10f, tStep % 2 ? 0.25f : 0.75f);
            }
            for (int tStep = 0; tStep < 4; tStep++) {
                AddNote(tStereo, tBarStart + tStep * tBeat, tBeat * 0.95, tMelody[tBar][tStep], 0.24f, 0.5f);
            }
        }
    }
    return tStereo;
}

// The victory music: a short fanfare in C major (3 s), then an eight-second loop of
// calm arpeggios (3 s to 11 s) that plays while the victory screen waits for a key.
std::vector<float> VictoryMusic()
{
    const double tIntro = 3.0;
    const double tBeat = 0.5;
    const double tLoop = 8.0;
    std::vector<float> tStereo(static_cast<size_t>((tIntro + tLoop + 0.5) * cxRate) * 2, 0.0f);
    const int tFanfare[6] = {67, 72, 76, 79, 76, 79};
    for (int i = 0; i < 6; i++) AddNote(tStereo, i * 0.15, 0.15, tFanfare[i], 0.28f, 0.5f);
    AddNote(tStereo, 0.9, 2.1, 84, 0.30f, 0.5f);
    AddNote(tStereo, 0.9, 2.1, 76, 0.18f, 0.3f);
    AddNote(tStereo, 0.9, 2.1, 48, 0.30f, 0.5f);
    const int tChords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    for (int tBar = 0; tBar < 4; tBar++) {
        const double tBarStart = tIntro + tBar * 4 * tBeat;
        AddNote(tStereo, tBarStart, 4 * tBeat, tChords[tBar][0] - 12, 0.30f, 0.5f);
        for (int tStep = 0; tStep < 8; tStep++) {
            const int tNote = tChords[tBar][tStep % 3] + 12;
            AddNote(tStereo, tBarStart + tStep * tBeat / 2, tBeat * 0.45, tNote, 0.16f, tStep % 2 ? 0.3f : 0.7f);
        }
    }
    return tStereo;
}

// The defeat music: nine slow seconds falling through D minor, played once.
std::vector<float> DefeatMusic()
{
    const double tBar = 1.6;
    std::vector<float> tStereo(static_cast<size_t>(9.5 * cxRate) * 2, 0.0f);
    const int tChords[4][3] = {{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}};
    const int tMelody[4][2] = {{74, 72}, {70, 69}, {67, 65}, {64, 61}};
    for (int i = 0; i < 4; i++) {
        const double tStart = i * tBar;
        AddNote(tStereo, tStart, tBar, tChords[i][0] - 12, 0.30f, 0.5f);
        for (int tStep = 0; tStep < 4; tStep++) {
            AddNote(tStereo, tStart + tStep * tBar / 4, tBar / 4 * 0.95, tChords[i][tStep % 3] + 12, 0.10f, tStep % 2 ? 0.3f : 0.7f);
        }
        AddNote(tStereo, tStart, tBar / 2, tMelody[i][0], 0.22f, 0.5f);
        AddNote(tStereo, tStart + tBar / 2, tBar / 2, tMelody[i][1], 0.22f, 0.5f);
    }
    for (int tNote : {38, 50, 53, 57, 62}) AddNote(tStereo, 4 * tBar, 2.8, tNote, tNote < 45 ? 0.28f : 0.12f, 0.5f);
    return tStereo;
}

// The cave's layered piece: two stems of the same eight-second loop at 120 beats a minute,
// written as if always looping like the menu tune. The drone holds low minor chords, two
// bars each; the pulse runs eighth notes over the same chords, for the field to fade in.
std::vector<float> CaveStem(bool pPulse)
{
    const double tBeat = 0.5;
    const double tLoop = 8.0;
    std::vector<float> tStereo(static_cast<size_t>((tLoop + 0.5) * cxRate) * 2, 0.0f);
    const int tChords[2][3] = {{50, 53, 57}, {46, 50, 53}};
    for (int tPass = -1; tPass < 2; tPass++) {
        for (int tHalf = 0; tHalf < 2; tHalf++) {
            const double tStart = tPass * tLoop + tHalf * 8 * tBeat;
            if (tStart >= tLoop + 0.5) break;
            const int* rChord = tChords[tHalf];
            if (!pPulse) {
                AddNote(tStereo, tStart, 8 * tBeat, rChord[0] - 12, 0.35f, 0.5f);
                AddNote(tStereo, tStart, 8 * tBeat, rChord[1], 0.15f, 0.35f);
                AddNote(tStereo, tStart, 8 * tBeat, rChord[2], 0.15f, 0.65f);
                continue;
            }
            for (int tStep = 0; tStep < 16; tStep++) {
                const int tNote = rChord[tStep % 3] + 12 + (tStep % 4 == 3 ? 12 : 0);
                AddNote(tStereo, tStart + tStep * tBeat / 2, tBeat * 0.4, tNote, tStep % 4 == 0 ? 0.25f : 0.16f,
                        tStep % 2 ? 0.35f : 0.65f);
            }
        }
    }
    return tStereo;
}

std::vector<float> Blip(const std::vector<int>& pNotes, double pNoteLength)
{
    std::vector<float> tStereo(static_cast<size_t>((pNotes.size() * pNoteLength + 0.05) * cxRate) * 2, 0.0f);
    for (size_t i = 0; i < pNotes.size(); i++) AddNote(tStereo, i * pNoteLength, pNoteLength, pNotes[i], 0.3f, 0.5f);
    return tStereo;
}

} // namespace

int main(int pArgc, char** pArgv)
{
    if (pArgc != 2) {
        fprintf(stderr, "usage: audiosynth <Data folder>\n");
        return 2;
    }
    const std::string tData = pArgv[1];
    for (const char* tFolder : {"/Audio", "/Audio/Music", "/Audio/Sounds"}) mkdir((tData + tFolder).c_str(), 0755);
    const int tWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const int tOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    bool tOk = Write(tData + "/Audio/Music/MainMenu.ogg", tOgg, MenuMusic());
    tOk = Write(tData + "/Audio/Music/BattleTheme.ogg", tOgg, BattleMusic()) && tOk;
    tOk = Write(tData + "/Audio/Music/CombatVictory.ogg", tOgg, VictoryMusic()) && tOk;
    tOk = Write(tData + "/Audio/Music/DesolateShort.ogg", tOgg, DefeatMusic()) && tOk;
    tOk = Write(tData + "/Audio/Music/CaveDrone.ogg", tOgg, CaveStem(false)) && tOk;
    tOk = Write(tData + "/Audio/Music/CavePulse.ogg", tOgg, CaveStem(true)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/MenuSelect.wav", tWav, Blip({72, 79}, 0.07)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/MenuCancel.wav", tWav, Blip({67, 60}, 0.07)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/MenuMove.wav", tWav, Blip({76}, 0.05)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/MenuChime0.wav", tWav, Blip({84, 88, 91}, 0.06)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/MenuChime1.wav", tWav, Blip({83, 86, 91}, 0.06)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/MenuChime2.wav", tWav, Blip({81, 84, 88}, 0.06)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/CombatSlash.wav", tWav, Blip({55, 48}, 0.05)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/CombatCritical.wav", tWav, Blip({60, 48, 36}, 0.05)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/CombatMiss.wav", tWav, Blip({88, 93}, 0.04)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/CombatHeal.wav", tWav, Blip({72, 76, 79, 84}, 0.05)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/CombatBuff.wav", tWav, Blip({67, 74}, 0.06)) && tOk;
    tOk = Write(tData + "/Audio/Sounds/CombatDebuff.wav", tWav, Blip({62, 55}, 0.06)) && tOk;
    return tOk ? 0 : 1;
}

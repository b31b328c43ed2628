// The campfire's password box and the pause menu's quit prompt with its
// confirmations and the fade to black before the game ends or returns to its title.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/Global.h"
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "core/script/LuaManager.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/entry/StringEntry.h"
#include "minigames/running/RunningMinigame.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <string>
#include <strings.h>

namespace {

using adventure_menu::PlaySound;
using adventure_menu::Pressed;

// The whole text must match, ignoring case, and it is tested before the script runs, so the script
// never receives this code.
constexpr const char* cxRunningMinigameCode = "Hop On, 42!";
// Divides the tick count into the black overlay's alpha: 15 ticks give 0.5, and at 30 the screen
// is fully black as the quit takes effect.
constexpr int cxQuitFadeTicks = 30;
// The quit prompt's entries stand this far right of their marker's place, so that the
// marker's tip keeps a gap before the first letter, as in the other menus.
constexpr float cxQuitEntryIndent = 4.0f;

} // namespace

// Opens the box, creating its entry on first use and keeping it afterwards. UpdatePasswordMode
// uses the entry without a null check while mIsPasswordActive is set, so the entry has to exist
// before that flag is raised.
void AdventureMenu::SetToPasswordMode()
{
    if (!mStringEntry) mStringEntry = new StringEntry();
    mIsPasswordActive = true;
    // The entry is reused, so a completion left from the previous code has to be cleared or it
    // could be taken for a new one.
    mStringEntry->SetCompleteFlag(false);
    mStringEntry->SetPromptString("Enter Password");
    // The field opens empty: a character already typed would become part of every code.
    mStringEntry->SetString("");
}

// Runs one tick of the box. It must also be called while the box is closed, because the fade
// counts back down from 10 to 0 here.
void AdventureMenu::UpdatePasswordMode()
{
    if (!mIsPasswordActive) {
        if (mPasswordFade > 0) mPasswordFade--;
        return;
    }
    if (mPasswordFade < 10) mPasswordFade++;
    mStringEntry->Update();
    // Cancelling is tested before completion, so a cancelled entry closes the box without its text
    // being tried as a code.
    if (mStringEntry->IsCancelled()) {
        mIsPasswordActive = false;
        return;
    }
    if (!mStringEntry->IsComplete()) return;

    // The box counts as closed from here on; only the unknown-code path at the end opens it again.
    mIsPasswordActive = false;
    // Cleared before the script runs, so that a true value afterwards can only come from this code
    // and not from an earlier one.
    xHandledPassword = false;
    const std::string tCode = mStringEntry->GetString() ? mStringEntry->GetString() : "";
    // Confirming an empty field just closes the box, with no failure sound and no script run.
    if (tCode.empty()) return;
    if (!strcasecmp(tCode.c_str(), cxRunningMinigameCode)) {
        Hide();
        PlaySound("Menu|Save");
        RunningMinigame* tGame = new RunningMinigame();
        tGame->Construct();
        tGame->AssemblePlayerImages();
        tGame->GenerateLevel();
        tGame->Activate();
        tGame->SetHoldingPattern(true);
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        if (rLevel) {
            // The finished game is handed to the level, already in its holding pattern; with no
            // level to receive it, it is deleted here instead of leaking.
            rLevel->ReceiveRunningMinigame(tGame);
        } else {
            delete tGame;
        }
        return;
    }
    LuaManager* rLua = LuaManager::Fetch();
    // The costume script gets the typed text as its one string argument and answers through
    // xHandledPassword. With no script or no Lua manager, the code is treated as unknown.
    if (xCostumeResolveScript && rLua) {
        rLua->ExecuteLuaFile(xCostumeResolveScript, 1, "S", tCode.c_str());
        if (xHandledPassword) {
            PlaySound("Menu|Save");
            return;
        }
    }
    // A code nothing knows keeps the box open and says so, for another try or Cancel.
    PlaySound("Menu|Failed");
    // Set again within the same tick, so the fade never starts to fall and the box does not
    // flicker.
    mIsPasswordActive = true;
    mStringEntry->SetCompleteFlag(false);
    mStringEntry->SetPromptString("Nothing answers to that code. Try another.");
    mStringEntry->SetString("");
}

void AdventureMenu::RenderPasswordMode()
{
    // Tests the fade and not the active flag, so the box is still drawn while it fades out.
    if (mPasswordFade <= 0 || !mImagesReady || !mStringEntry) return;
    mStringEntry->Render(mPasswordFade / 10.0f);
    // Under the keyboard's box, the keys that finish and leave it, as the player has them bound.
    const std::string tKeys = std::string(ControlManager::KeyLabel("Enter")) + ": done    " +
                              ControlManager::KeyLabel("Escape") + ": cancel    " +
                              ControlManager::KeyLabel("Backspace") + ": undo";
    adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { "Type the code, or click its keys", tKeys },
                                mPasswordFade / 10.0f);
}

// Enters the prompt with the cursor on Cancel and no question open. The fade's tick count is not
// touched here; it is zeroed when Yes is chosen.
void AdventureMenu::SetToQuitMenu()
{
    mQuitCursor = 0;
    mCurrentMode = cxModeQuit;
    mIsQuitTitleConfirm = false;
    mIsQuitProgramConfirm = false;
    mIsQuitting = false;
}

// Works as three stages: the three-line prompt, a No or Yes question when one of the confirm flags
// is set, then the fade. mQuitCursor counts lines in the prompt, but in the question 0 is No and 1
// is Yes.
void AdventureMenu::UpdateQuitMenu()
{
    // Once the fade has begun no input is read, so it cannot be cancelled.
    if (mIsQuitting) {
        mQuitTicks++;
        if (mQuitTicks < cxQuitFadeTicks) return;
        if (mIsQuitTitleConfirm) {
            MapManager* rMaps = MapManager::Fetch();
            if (rMaps) rMaps->SetBackToTitle(true);
        } else {
            Global::Shared()->gQuit = true;
        }
        return;
    }

    // A click on an entry highlights it, a click on the highlighted entry chooses it.
    bool tClickChooses = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    const int tClicked = adventure_menu::Clicked(tClickX, tClickY) ? QuitEntryAt(tClickX, tClickY) : -1;
    if (tClicked >= 0 && tClicked == mQuitCursor) {
        tClickChooses = true;
    } else if (tClicked >= 0) {
        mQuitCursor = tClicked;
        PlaySound("Menu|ChangeHighlight");
    }

    if (!mIsQuitTitleConfirm && !mIsQuitProgramConfirm) {
        if (Pressed("Up") && mQuitCursor > 0) {
            mQuitCursor--;
            PlaySound("Menu|ChangeHighlight");
        } else if (Pressed("Down") && mQuitCursor < 2) {
            mQuitCursor++;
            PlaySound("Menu|ChangeHighlight");
        }
        if (Pressed("Activate") || tClickChooses) {
            if (mQuitCursor == 0) {
                mCurrentMode = cxModeMain;
            } else {
                mIsQuitTitleConfirm = mQuitCursor == 1;
                mIsQuitProgramConfirm = mQuitCursor == 2;
                mQuitCursor = 0;
            }
            PlaySound("Menu|Select");
        } else if (Pressed("Cancel")) {
            mCurrentMode = cxModeMain;
            PlaySound("Menu|Select");
        }
        // Without this return, the press that opened the question would also answer it in the same
        // tick, choosing No and closing it again.
        return;
    }

    if (Pressed("Left") && mQuitCursor > 0) {
        mQuitCursor = 0;
        PlaySound("Menu|ChangeHighlight");
    } else if (Pressed("Right") && mQuitCursor < 1) {
        mQuitCursor = 1;
        PlaySound("Menu|ChangeHighlight");
    }
    // The prompt line that led to this question, worked out before the flags are cleared, so that
    // backing out puts the cursor on it again.
    const int tEntry = mIsQuitTitleConfirm ? 1 : 2;
    if (Pressed("Activate") || tClickChooses) {
        if (mQuitCursor == 1) {
            // The confirm flag stays set, because the end of the fade reads it to choose between
            // the title and ending the program.
            mIsQuitting = true;
            mQuitTicks = 0;
        } else {
            mIsQuitTitleConfirm = false;
            mIsQuitProgramConfirm = false;
            mQuitCursor = tEntry;
        }
        PlaySound("Menu|Select");
    } else if (Pressed("Cancel")) {
        mIsQuitTitleConfirm = false;
        mIsQuitProgramConfirm = false;
        mQuitCursor = tEntry;
        PlaySound("Menu|Select");
    }
}

// Gives the box and line height to both the hit test and the drawing, so clicks land on what is
// shown. Each width is centred on x 683, as in 560.06 + 245.88 / 2, and the 24 added to the height
// is 12 of padding above and below.
void AdventureMenu::QuitBox(TwoDimensionReal& sBox, float& sLine) const
{
    BirchFont* rFont = mRes.rFontMain;
    // Cut to a whole number; without a font it is 0, which QuitEntryAt takes as nothing to click.
    sLine = rFont ? static_cast<float>(static_cast<int>(rFont->GetLineHeight())) : 0.0f;
    if (!mIsQuitTitleConfirm && !mIsQuitProgramConfirm) sBox.SetWH(560.06f, 268.8f, 245.88f, 3.0f * sLine + 24.0f);
    else if (mIsQuitTitleConfirm) sBox.SetWH(512.25f, 268.8f, 341.5f, 2.0f * sLine + 24.0f);
    else sBox.SetWH(532.74f, 268.8f, 300.52f, 2.0f * sLine + 24.0f);
}

int AdventureMenu::QuitEntryAt(float pX, float pY) const
{
    if (!mImagesReady || mIsQuitting) return -1;
    TwoDimensionReal tBox;
    float tLine = 0.0f;
    QuitBox(tBox, tLine);
    if (tLine <= 0.0f || pX < tBox.mLft || pX >= tBox.mRgt) return -1;
    const float tRow = (pY - tBox.mTop - 12.0f) / tLine;
    if (tRow < 0.0f) return -1;
    const int tLineIndex = static_cast<int>(tRow);
    // The prompt's entries stand one a line; the question's "No" and "Yes" share its second line.
    if (!mIsQuitTitleConfirm && !mIsQuitProgramConfirm) return tLineIndex <= 2 ? tLineIndex : -1;
    if (tLineIndex != 1) return -1;
    // The split lies at 140 from the left edge, where the marker for Yes stands; everything left
    // of it in the box counts as No.
    return pX < tBox.mLft + 12.0f + 128.0f ? 0 : 1;
}

void AdventureMenu::RenderQuitMenu()
{
    if (!mImagesReady) return;
    BirchFont* rFont = mRes.rFontMain;
    float tLine = 0.0f;
    TwoDimensionReal tBox;
    QuitBox(tBox, tLine);
    // Uses the same 12 of padding and line step as QuitEntryAt; changing one without the other
    // would shift the clickable lines off the text.
    const auto Text = [&](float pX, int pLine, const char* pText) {
        if (rFont) rFont->DrawText(pX, tBox.mTop + 12.0f + pLine * tLine, 0, 1.0f, pText);
    };
    const auto Marker = [&](float pX, int pLine) { RenderCursor(pX, tBox.mTop + 12.0f + pLine * tLine + 2.0f + 7.0f); };

    if (!mIsQuitTitleConfirm && !mIsQuitProgramConfirm) {
        VisualLevel::RenderBorderCardOver(mRes.rCardBorder, tBox, 0xFFFF);
        Text(tBox.mLft + 12.0f + cxQuitEntryIndent, 0, " Cancel");
        Text(tBox.mLft + 12.0f + cxQuitEntryIndent, 1, " Quit To Title");
        Text(tBox.mLft + 12.0f + cxQuitEntryIndent, 2, " Quit Program");
        Marker(tBox.mLft + 12.0f, mQuitCursor);
    } else {
        VisualLevel::RenderBorderCardOver(mRes.rCardBorder, tBox, 0xFFFF);
        Text(tBox.mLft + 12.0f, 0, mIsQuitTitleConfirm ? "Return to title screen?" : "Quit the program?");
        Text(tBox.mLft + 12.0f + cxQuitEntryIndent, 1, " No");
        Text(tBox.mLft + 12.0f + 128.0f + cxQuitEntryIndent, 1, " Yes");
        // The marker moves sideways here: cursor 0 puts it at 12 from the left edge and cursor 1
        // at 140.
        Marker(tBox.mLft + 12.0f + 128.0f * mQuitCursor, 1);
    }
    // Where the main screen's hint stood, the keys that work the box, as the player has them bound.
    if (!mIsQuitting) {
        const std::string tSelect = std::string(ControlManager::KeyLabel("Activate")) + ": select";
        const std::string tBack = std::string(ControlManager::KeyLabel("Cancel")) + ": back";
        if (mIsQuitTitleConfirm || mIsQuitProgramConfirm) {
            const std::string tChoose =
                std::string(ControlManager::KeyLabel("Left")) + " / " + ControlManager::KeyLabel("Right") + ": No or Yes";
            adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { tChoose, tSelect, tBack });
        } else {
            const std::string tChoose =
                std::string(ControlManager::KeyLabel("Up")) + " / " + ControlManager::KeyLabel("Down") + ": choose";
            adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { tChoose, tSelect + "    " + tBack });
        }
    }

    // Drawn last so that the black covers the box as well as what lies behind it.
    if (mIsQuitting) {
        float tAlpha = mQuitTicks / static_cast<float>(cxQuitFadeTicks);
        if (tAlpha > 1.0f) tAlpha = 1.0f;
        // Texturing is off so the quad is plain black; it is turned on again and the colour set
        // back to white below, since this OpenGL state would carry over into later drawing.
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 0.0f, 0.0f, tAlpha);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(1366.0f, 0.0f);
        glVertex2f(1366.0f, 768.0f);
        glVertex2f(0.0f, 768.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

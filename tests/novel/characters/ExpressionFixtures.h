// A data library holding one portrait image and a scratch folder of skeleton
// files, for tests of the animated expressions.
#pragma once

#include "../../platform/skeletal/SkeletalFixtures.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "novel/characters/SpineExpression.h"
#include "present/images/BirchBitmap.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cstdlib>
#include <string>

namespace exprfix {

constexpr const char* cxImagePath = "Root/Images/Portraits/Mira/Neutral";

// Construct replaces the owned load path: the test starts without one, frees the
// one it leaves and puts the old one back.
class LoadPathGuard
{
public:
    LoadPathGuard() : mSaved(SpineExpression::xLoadPath) { SpineExpression::xLoadPath = nullptr; }
    ~LoadPathGuard()
    {
        free(SpineExpression::xLoadPath);
        SpineExpression::xLoadPath = mSaved;
    }
    LoadPathGuard(const LoadPathGuard&) = delete;
    LoadPathGuard& operator=(const LoadPathGuard&) = delete;

private:
    char* mSaved;
};

class ExpressionFiles
{
public:
    // pBitmap: the image to lend (the library deletes it); null registers an
    // empty 64 x 32 bitmap.
    explicit ExpressionFiles(BirchBitmap* pBitmap = nullptr)
    {
        Global::Shared()->gDataLibrary = &mLibrary;
        mLibrary.AddPath("Root/Images/Portraits/Mira/");
        if (!pBitmap) {
            pBitmap = new BirchBitmap();
            pBitmap->SetSizes(64, 32);
        }
        mBitmap = pBitmap;
        mLibrary.RegisterPointer(cxImagePath, pBitmap, BirchBitmap::DeleteThis);
    }

    // Writes the folder's files (an empty text writes no file) and gives its path.
    std::string Folder(const std::string& pAtlas, const std::string& pSkeleton)
    {
        const std::string tName = "Mira" + std::to_string(mFolders++);
        if (!pAtlas.empty()) mDir.Write(tName + "/skeleton.atlas", pAtlas);
        if (!pSkeleton.empty()) mDir.Write(tName + "/skeleton.json", pSkeleton);
        if (pAtlas.empty() && pSkeleton.empty()) mDir.Write(tName + "/readme.txt", "empty");
        return mDir.File(tName);
    }

    BirchBitmap* Bitmap() const { return mBitmap; }

private:
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    LoadPathGuard mLoadPath;
    ktest::TempDir mDir;
    DataLibrary mLibrary;
    BirchBitmap* mBitmap = nullptr;
    int mFolders = 0;
};

} // namespace exprfix

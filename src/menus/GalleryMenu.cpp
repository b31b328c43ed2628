// Gallery overlay.
#include "menus/GalleryMenu.h"

GalleryMenu::GalleryMenu() = default;
GalleryMenu::~GalleryMenu() = default;

void GalleryMenu::Update()
{
}

void GalleryMenu::Render()
{
}

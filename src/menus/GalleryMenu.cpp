// The gallery overlay: so far empty ticks and drawing.
#include "menus/GalleryMenu.h"

GalleryMenu::GalleryMenu() = default;
GalleryMenu::~GalleryMenu() = default;

void GalleryMenu::Update()
{
}

void GalleryMenu::Render()
{
}

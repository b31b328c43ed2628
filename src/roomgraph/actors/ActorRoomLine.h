// The line that tells the player who is in the room just entered, for views that show
// only part of the room and so say where the others stand.
#pragma once
#include <functional>

class Actor;
class BirchLinkedList;

// ">You can see A, B, and C here." for the actors not driven by the player, as
// Actor::PrintEntitiesInRoom writes it. pWhere gives each actor's place ("behind you")
// or null when it is in sight: one place shared by all ends the line ("here, behind
// you."); otherwise each name out of sight carries its own ("A (to your left)").
void PrintEntitiesInRoomWithPlaces(BirchLinkedList* pActors, const std::function<const char*(const Actor*)>& pWhere);

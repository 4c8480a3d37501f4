#pragma once

namespace hideout {

/// The objects that live for the whole run: the saved data and the analytics starters. Every
/// scene carries its own copies so that any scene can be opened first; the copies of the
/// first scene win and the later ones remove themselves.
void BuildPersistentObjects();

}  // namespace hideout

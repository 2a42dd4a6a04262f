#pragma once
// What the meta game installs before its first lobby: the decoration choice's server message in
// the data manager (the progress containers send through it) and the popup templates of the
// episode model. Idempotent; the start-up and the lobby scene call it.
class MetaGameServices {
public:
    static void Install();
};

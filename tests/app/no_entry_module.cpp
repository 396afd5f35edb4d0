// A loadable module that is not the event windows' one: it lacks the entry.
extern "C" __attribute__((visibility("default"))) int xadrelo_something_else()
{
    return 1;
}

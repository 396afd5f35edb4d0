// A library the module below needs, which the loader will not find: the
// module carries no search path to it.
__attribute__((visibility("default"))) int xadreloGoneLibrary()
{
    return 2;
}

// Linked with one layer of the app, whole, and the layers below it; the program does
// nothing. It exists so that a call from a layer into a layer above fails to link.
int main()
{
    return 0;
}

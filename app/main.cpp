// Xadrelo: the new rating of a chess player from the games of an event.

#include "app/UnitSobre.h"
#include "app/application.h"
#include "ui/UnitRating.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);

    // The first window created is the main one; closing it ends the program.
    FormRating = new TFormRating;
    FormSobre = new TFormSobre;
    FormRating->setAboutDialog(FormSobre);

    // Showing runs the About dialog first; the window appears when it closes.
    FormRating->show();
    const int status = app.exec();
    delete FormSobre;
    delete FormRating;
    return status;
}

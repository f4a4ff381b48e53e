/*
 * Runs a dialog through exec(). When a test hook is installed, it shows the dialog as modal, hands
 * it to the hook and then returns its result.
 */
#include "ui/common/Modale.h"

#include <QDialog>

namespace ui {
namespace {

std::function<void(QDialog*)>& hook()
{
    static std::function<void(QDialog*)> h;
    return h;
}

} // namespace

int eseguiModale(QDialog* dialog)
{
    if (hook()) {
        dialog->setModal(true);
        dialog->show();
        hook()(dialog);
        // If the hook left the dialog open, it is rejected, so the result is never left pending.
        if (dialog->isVisible())
            dialog->reject();
        return dialog->result();
    }
    return dialog->exec();
}

void impostaGestoreModale(std::function<void(QDialog*)> h)
{
    hook() = std::move(h);
}

} // namespace ui

#include "activemovie.h"

ActiveMovie::ActiveMovie(QWidget* parent) : QWidget(parent) {}

bool ActiveMovie::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    return false;
}

void ActiveMovie::Run() {}
void ActiveMovie::Pause() {}
void ActiveMovie::Stop() {}

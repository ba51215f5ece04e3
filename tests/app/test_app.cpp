// The program's one application object, as the executable has it.
#include "app/reader_app.h"

CReaderApp theApp;

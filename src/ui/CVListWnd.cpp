/*
 * Supplies the run-time class data for CVListWnd, including creation by class.
 */
#include "ui/CVListWnd.h"

IMPLEMENT_DYNCREATE(CVListWnd, CMDIChildView)

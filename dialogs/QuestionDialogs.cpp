#include "dialogs/QuestionDialogs.h"

#include "shell/WorkerQuestions.h"

void RegisterQuestionDialogs()
{
}

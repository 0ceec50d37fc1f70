// Resource ids of the new-task wizard and its pages.
#pragma once

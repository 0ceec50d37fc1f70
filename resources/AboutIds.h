// Resource ids of the About box.
#pragma once

// Ids of the words of a submission that failed: why, in the engine's stored answer and in the log
// of an unattended run, and the status bar's count at the end of a run.
#pragma once

// Why: %1 the server ("host:port") the submission went to
#define IDS_SUBMIT_WHY_NO_ADDRESS 22560  // its address could not be found
#define IDS_SUBMIT_WHY_REFUSED 22561     // it refused the connection
#define IDS_SUBMIT_WHY_NOT_REACHED 22562  // the connection could not be made
#define IDS_SUBMIT_WHY_SILENT 22563      // it did not answer within the time-out
#define IDS_SUBMIT_WHY_CLOSED 22564      // it closed the connection without a whole answer
#define IDS_SUBMIT_WHY_STATUS 22565      // %2 its status with the server's words
#define IDS_SUBMIT_WHY_EMPTY 22566       // its answer was empty
#define IDS_SUBMIT_WHY_NOT_TAKEN 22567   // its answer holds none of the engine's success texts
#define IDS_SUBMIT_WHY_NO_IMAGE_CODE 22568  // no code was given for the verification image
// Why, through a proxy, when the proxy did it: %1 the proxy ("address:port")
#define IDS_SUBMIT_WHY_PROXY_REFUSED 22600     // it refused the connection
#define IDS_SUBMIT_WHY_PROXY_NOT_REACHED 22601  // the connection to it could not be made
#define IDS_SUBMIT_WHY_PROXY_LOGIN 22602       // %2 its 407 status: it wants a user name and password
#define IDS_SUBMIT_WHY_PROXY_NO_SERVER 22603   // %2 the server, %3 the proxy's own status
// The stored answer of a web submission that got no answer to read: %1 why
#define IDS_SUBMIT_FAILED_BECAUSE 22569
// The log line of an unattended run: %1 the engine, %2 why
#define IDS_RUN_SUBMISSION_FAILED 22570
// The status bar after a run: %d the engines whose submission failed; and its short form
#define IDS_RUN_SUBMISSIONS_FAILED 22571
#define IDS_RUN_SUBMISSIONS_FAILED_SHORT 22572

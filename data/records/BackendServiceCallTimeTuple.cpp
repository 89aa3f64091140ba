/*
 * Describes the retry policy record to the field registry, once per process, from the initialiser
 * of a function-local static.
 */
#include "data/records/BackendServiceCallTimeTuple.h"

void RegisterBackendServiceCallTimeTupleType() {
    static const bool once = [] {
        using Engine::Fields;
        using Tuple = BackendServiceCallTimeTuple;
        // The names are separate strings, so renaming a member leaves them unchanged.
        Fields::Register<Tuple>("BackendServiceCallTimeTuple",
                                {Fields::Field("maxRetries", &Tuple::maxRetries),
                                 Fields::Field("timeoutSeconds", &Tuple::timeoutSeconds),
                                 Fields::Field("secondsBetweenRetries", &Tuple::secondsBetweenRetries)});
        return true;
    }();
    (void)once;
}

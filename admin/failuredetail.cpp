/*
 * Rethrows the exception being handled and routes it by type. Engine, conversion and unknown
 * failures go to HandleCurrentException, AbortError is dropped silently, and any other AppError
 * shows its message.
 */
#include "failuredetail.h"

#include "apperror.h"
#include "engineerror.h"
#include "exceptionhandler.h"
#include "messageservice.h"

void ShowFailureDetail(QObject *owner)
{
    try {
        throw;
    } catch (const EngineError &) {
        HandleCurrentException(owner);
    } catch (const ConvertError &) {
        HandleCurrentException(owner);
    } catch (const AbortError &) {
    } catch (const AppError &failure) {
        ShowError(failure.message());
    } catch (...) {
        HandleCurrentException(owner);
    }
}
